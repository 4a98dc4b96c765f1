export { default } from './detail/IdeaDetailPage';
