import { PageNotBuilt } from '../PageNotBuilt';

export default function CreateIdeaPage() {
  return <PageNotBuilt name="Create idea" />;
}
